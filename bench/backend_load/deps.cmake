set(deps dv_server dv_services)
set(DV_OWN_MAIN ON)

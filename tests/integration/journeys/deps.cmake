set(deps dv_server dv_services)

set(deps dv_base)
set(DV_OWN_MAIN ON)

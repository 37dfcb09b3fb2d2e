set(deps dv_services)

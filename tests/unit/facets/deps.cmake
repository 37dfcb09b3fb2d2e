set(deps dv_server)

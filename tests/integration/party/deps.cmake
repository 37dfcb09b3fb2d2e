set(deps dv_server dv_services dv_engine)

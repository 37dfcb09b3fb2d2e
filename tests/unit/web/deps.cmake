set(deps dv_services dv_engine)

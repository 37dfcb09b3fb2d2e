set(deps dv_services dv_relay dv_engine)

set(deps dv_server dv_services dv_relay dv_chat dv_engine)

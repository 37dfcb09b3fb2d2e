set(deps dv_services dv_chat dv_relay dv_redis dv_engine)

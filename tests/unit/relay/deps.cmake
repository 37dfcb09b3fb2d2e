set(deps dv_relay dv_protocol dv_engine)

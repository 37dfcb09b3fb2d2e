set(deps dv_relay)

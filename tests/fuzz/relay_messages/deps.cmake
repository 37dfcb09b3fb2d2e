set(deps dv_protocol)

set(deps dv_engine)

set(deps dv_contract)

set(deps dv_chat)

# render/'s GL-free parts: letterbox maths, poses, pieces, culling, log lines, synthesised sound, HUD icons.
set(deps dv_render)

# render/'s GL-free parts: letterbox maths, poses, pieces, culling, log lines, synthesised sound.
set(deps dv_render)

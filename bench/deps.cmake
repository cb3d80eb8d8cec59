# Libraries per benchmark executable: set(QV_BENCH_DEPS_bench_name lib1 lib2)
set(QV_BENCH_DEPS_bench_physics engine_physics)
set(QV_BENCH_DEPS_bench_render engine_sdl)
set(QV_BENCH_DEPS_bench_scene_reload quarvel_game)

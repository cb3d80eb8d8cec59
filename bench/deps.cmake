# Libraries per benchmark executable: set(QV_BENCH_DEPS_bench_name lib1 lib2)

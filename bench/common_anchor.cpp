namespace vt_bench_anchor { int anchor = 0; }

// Calls back into one.cpp.
int oneCounts(int n);
int twoCounts(int n) { return n > 0 ? oneCounts(n - 1) + 1 : 0; }

// A file of app/ that calls into two.cpp, which calls back: the circle the check must catch.
int twoCounts(int n);
int oneCounts(int n) { return n > 0 ? twoCounts(n - 1) : 0; }

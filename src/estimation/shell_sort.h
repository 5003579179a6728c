// The Shell sort of the case census: the gaps 1, 4, 13, 40, ... taken
// from the largest one up to n down to 1; in each pass the entry taken aside at i moves down in steps of h
// while the entry h places below it is strictly greater, and while its
// position stays above h. The strict test keeps an entry from passing an
// equal one h places below it; the sort as a whole is not stable.
#pragma once

// Sorts positions 1 to n. take(i) copies the entry at i, put(i, entry)
// stores one there, greater(i, aside) tells whether the entry at i is
// strictly greater than the one taken aside.
template <typename Take, typename Put, typename Greater>
void ShellSortPositions(int n, Take take, Put put, Greater greater) {
  if (n < 1) return;  // no gap would end the passes
  int h = 1;
  while (h <= n) h = 3 * h + 1;
  do {
    h = h / 3;
    for (int i = h + 1; i <= n; ++i) {
      auto aside = take(i);
      int j = i;
      while (greater(j - h, aside)) {
        put(j, take(j - h));
        j = j - h;
        if (j <= h) break;
      }
      put(j, aside);
    }
  } while (h != 1);
}

// DIFFERENCES against a plain model of the comparison: after each difference it tries
// every pair of skips, fewest records in total first and then fewest in the first file,
// and takes the first after which the files agree for the match count. Files from a small
// alphabet of lines repeat lines often, which is where a faster search could go wrong.
#include <gtest/gtest.h>

#include <random>

#include "duzevavad/base/format.h"
#include "korvane/shell/commands.h"
#include "korvane/shell/testing/fake_platform.h"
#include "korvane/shell/testing/script_reader.h"

namespace korvane::shell {
namespace {

using Lines = std::vector<std::string>;

// The skips of the resynchronisation, tried in the plain order.
std::pair<size_t, size_t> resync(const Lines& a, const Lines& b, size_t p1, size_t p2, size_t n) {
  const size_t c1 = a.size(), c2 = b.size();
  for (size_t t = 1; t <= (c1 - p1) + (c2 - p2); ++t) {
    for (size_t j = 0; j <= t; ++j) {
      size_t i = p1 + j, k = p2 + (t - j);
      if (i > c1 || k > c2) continue;
      bool ok = true;
      for (size_t m = 0; m < n; ++m) {
        if (i + m == c1 || k + m == c2) {
          ok = i + m == c1 && k + m == c2;
          break;
        }
        if (a[i + m] != b[k + m]) {
          ok = false;
          break;
        }
      }
      if (ok) return {j, t - j};
    }
  }
  return {c1 - p1, c2 - p2};
}

std::string model(const Lines& a, const Lines& b, size_t n, const std::string& name1, const std::string& name2) {
  std::string out;
  size_t p1 = 0, p2 = 0, sections = 0, records = 0;
  const size_t merged = 1;
  for (;;) {
    while (p1 < a.size() && p2 < b.size() && a[p1] == b[p2]) ++p1, ++p2;
    if (p1 == a.size() && p2 == b.size()) break;
    auto [s1, s2] = resync(a, b, p1, p2, n);
    ++sections;
    records += std::max(s1, s2);
    out += "************\nFile " + name1 + "\n";
    for (size_t i = p1; i < std::min(a.size(), p1 + s1 + merged); ++i) out += duzevavad::Format("%5lld   ", static_cast<long long>(i + 1)) + a[i] + "\n";
    out += "******\nFile " + name2 + "\n";
    for (size_t i = p2; i < std::min(b.size(), p2 + s2 + merged); ++i) out += duzevavad::Format("%5lld   ", static_cast<long long>(i + 1)) + b[i] + "\n";
    out += "************\n";
    p1 += s1;
    p2 += s2;
  }
  if (sections > 0) out += "\n";
  out += duzevavad::Format("Number of difference sections found: %lld\nNumber of difference records found: %lld\n\n",
                           static_cast<long long>(sections), static_cast<long long>(records));
  out += duzevavad::Format("DIFFERENCES /MERGED=%d-\n    ", 1) + name1 + "-\n    " + name2 + "\n";
  return out;
}

std::string join(const Lines& lines) {
  std::string out;
  for (const std::string& l : lines) out += l + "\n";
  return out;
}

TEST(Differences, ResynchronisesAsThePlainSearchDoes) {
  std::mt19937 rng(3);
  for (int round = 0; round < 300; ++round) {
    const size_t alphabet = 2 + rng() % 5;
    auto make = [&](size_t size) {
      Lines out;
      for (size_t i = 0; i < size; ++i) out.push_back(std::string(1, static_cast<char>('a' + rng() % alphabet)));
      return out;
    };
    Lines a = make(rng() % 40);
    Lines b = a;
    // Edits of a copy, so that the files share runs as related files do.
    for (int e = static_cast<int>(rng() % 6); e > 0; --e) {
      size_t at = b.empty() ? 0 : rng() % b.size();
      if (rng() % 2 == 0 && !b.empty()) {
        b.erase(b.begin() + static_cast<long>(at));
      } else {
        b.insert(b.begin() + static_cast<long>(at), std::string(1, static_cast<char>('a' + rng() % alphabet)));
      }
    }
    if (round % 10 == 0) b = make(rng() % 40);
    const size_t n = 1 + rng() % 4;
    SCOPED_TRACE(duzevavad::Format("round %d, match %d\n", round, static_cast<int>(n)) + join(a) + "--\n" + join(b));
    testing::FakePlatform base;
    duzevavad::StringWriter out, err;
    testing::ScriptReader in{{}};
    Shell sh(out, err, in, base.platform());
    base.files.AddFile("/home/bob/work/A.TXT", join(a));
    base.files.AddFile("/home/bob/work/B.TXT", join(b));
    sh.Command(duzevavad::Format("DIFFERENCES/MATCH=%d A.TXT B.TXT", static_cast<int>(n)));
    std::string name1 = sh.mapper.FullName("/home/bob/work", {"A.TXT", false, false});
    std::string name2 = sh.mapper.FullName("/home/bob/work", {"B.TXT", false, false});
    ASSERT_EQ(out.Text(), model(a, b, n, name1, name2));
    EXPECT_EQ(err.Text(), "");
  }
}

}  // namespace
}  // namespace korvane::shell

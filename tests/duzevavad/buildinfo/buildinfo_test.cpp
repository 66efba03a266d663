// Build information: the record, the stamp list, pseudo-versions and both outputs.
#include <gtest/gtest.h>

#include "duzevavad/buildinfo/buildinfo.h"

namespace duzevavad::buildinfo {
namespace {

// Without a record, From uses only the name, the version and the build time, and it ignores the
// stamp list. The build time is shown to the minute. An empty version is shown as "unknown", and a
// time that does not parse drops the "built:" part.
TEST(Buildinfo, WithoutRecordOnlyNameVersionAndBuildTime) {
  Info info = From(nullptr, "korvane", "0.1.0.1725", "2026-12-14T05:45:00Z", "korvane/duzevavad=abc@2026-01-01T00:00:00Z");
  EXPECT_EQ(info.Line(), "korvane version: 0.1.0.1725 built: 2026-12-14 05:45");
  EXPECT_EQ(info.Verbose(), "Application:\n  korvane: 0.1.0.1725, built 2026-12-14 05:45\n");
  EXPECT_EQ(From(nullptr, "korvane", "", "not a time", "").Line(), "korvane version: unknown");
}

TEST(Buildinfo, StampList) {
  // Entries are split on ';' and have the form "module=commit@time". A trailing '+' marks the
  // module as modified, and the commit is cut to 7 characters. An entry that fails any part is
  // dropped.
  auto stamps = ParseStamp(
      "korvane/a=0123456789@2026-03-04T05:06:07Z;"
      "noequals;korvane/b=@2026-03-04T05:06:07Z;korvane/c=abc;"  // skipped: no "=", empty commit, no "@"
      "korvane/d=def@not-a-time;"                                // skipped: bad time
      "korvane/e=feedbeef@2026-03-04T05:06:07.5+01:00+");
  ASSERT_EQ(stamps.size(), 2u);
  EXPECT_EQ(stamps[0].first, "korvane/a");
  EXPECT_EQ(stamps[0].second.Commit, "0123456");
  EXPECT_FALSE(stamps[0].second.Modified);
  EXPECT_EQ(stamps[1].first, "korvane/e");
  EXPECT_EQ(stamps[1].second.Commit, "feedbee");
  EXPECT_TRUE(stamps[1].second.Modified);
  // The time is kept as written, so "05:06:07.5+01:00" still gives hour 5.
  EXPECT_EQ(stamps[1].second.Time.hour, 5);
}

TEST(Buildinfo, PseudoVersions) {
  struct Case {
    std::string_view in, version, commit;
    bool hasTime;
  };
  // A v0.0.0 pseudo-version is shown as "untagged". The form "-0." after a patch version counts
  // back one patch, so 1.2.4 is shown as "1.2.3+". With patch 0, with a bad time (month 13) or
  // with a revision that is not 12 characters long, the version is kept without its v and gives no
  // commit or time. The commit is the first 7 characters of the revision.
  const Case cases[] = {
      {"v0.0.0-20230102030405-abcdef123456", "untagged", "abcdef1", true},
      {"v1.2.4-0.20230102030405-abcdef123456", "1.2.3+", "abcdef1", true},
      {"v1.2.0-0.20230102030405-abcdef123456", "1.2.0-0.20230102030405-abcdef123456", "", false},
      {"v1.2.3-pre.0.20230102030405-abcdef123456", "1.2.3-pre+", "abcdef1", true},
      {"v1.5.0", "1.5.0", "", false},
      {"v2.0.0+incompatible", "2.0.0", "", false},
      {"v1.0.0-20231302030405-abcdef123456", "1.0.0-20231302030405-abcdef123456", "", false},  // month 13
      {"v1.0.0-x-abcdef12345", "1.0.0-x-abcdef12345", "", false},  // revision not 12 characters
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.in);
    Pseudo p = ParsePseudo(c.in);
    EXPECT_EQ(p.version, c.version);
    EXPECT_EQ(p.commit, c.commit);
    EXPECT_EQ(p.time.has_value(), c.hasTime);
  }
}

TEST(Buildinfo, RecordWithModules) {
  // The vcs settings give the main module's short revision, its time and the '+' for modified. The
  // "(devel)" module is shown as "(workspace)" with the commit and time from its stamp entry.
  // corrik's replacement pseudo-version gives "untagged" and its time. The example.org module does
  // not appear in the output, and the names shown lose their "korvane/" prefix.
  BuildRecord record{"korvane",
                     {{"vcs.revision", "1234567890abcdef"}, {"vcs.time", "2026-12-01T10:20:30Z"}, {"vcs.modified", "true"}},
                     {{"korvane/duzevavad", "(devel)", std::nullopt},
                      {"example.org/other", "v1.0.0", std::nullopt},
                      {"korvane/corrik", "v0.1.0", std::string("v0.0.0-20230102030405-abcdef123456")}}};
  Info info = From(&record, "korvane", "0.1.0.1725", "2026-12-14T05:45:00Z",
                   "korvane/duzevavad=fedcba9876@2026-12-02T11:00:00Z+");
  EXPECT_EQ(info.Line(), "korvane version: 0.1.0.1725 (1234567+) built: 2026-12-14 05:45");
  EXPECT_EQ(info.Verbose(),
            "Application:\n"
            "  korvane:   0.1.0.1725 (1234567+) 2026-12-01 10:20, built 2026-12-14 05:45\n"
            "Dependencies:\n"
            "  duzevavad: (workspace) (fedcba9+) 2026-12-02 11:00\n"
            "  corrik:    untagged (abcdef1) 2023-01-02 03:04\n");
}

TEST(Buildinfo, MainModuleStampUsedWhenNoRevision) {
  // The record has no vcs.revision, so the main module's stamp entry supplies the commit and the
  // '+'. The empty build time adds no "built:" part.
  BuildRecord record{"korvane", {}, {}};
  Info info = From(&record, "korvane", "1", "", "korvane=abcdef0123@2026-05-06T07:08:09Z+");
  EXPECT_EQ(info.Line(), "korvane version: 1 (abcdef0+)");
}

}  // namespace
}  // namespace duzevavad::buildinfo

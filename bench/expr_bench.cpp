// Times the evaluator and the substitution passes as procedures use them: one mixed
// expression, and one command line with three symbols, each a given number of times.
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "korvane/shell/shell.h"
#include "korvane/shell/testing/fake_platform.h"
#include "korvane/shell/testing/script_reader.h"

int main(int argc, char** argv) {
  using namespace korvane;
  using Clock = std::chrono::steady_clock;
  long n = argc > 1 ? std::atol(argv[1]) : 1000000;

  shell::testing::FakePlatform world;
  duzevavad::StringWriter out, err;
  shell::testing::ScriptReader in({});
  shell::Shell sh(out, err, in, world.platform());
  sh.SetSymbol("A", expr::Value::Int(41), false);
  sh.SetSymbol("B", expr::Value::Int(100), false);
  sh.SetSymbol("S", expr::Value::Str("xyz"), false);

  const char* expression = "(A + 7) * 3 .GT. B .AND. S .EQS. \"xyz\"";
  long checksum = 0;
  auto start = Clock::now();
  for (long i = 0; i < n; ++i) checksum += expr::Eval(expression, sh)->I;
  double evalNs = std::chrono::duration<double, std::nano>(Clock::now() - start).count() / n;

  const char* line = "WRITE SYS$OUTPUT \"A is ''A'\" 'B' &S";
  std::string pass1, pass2;
  start = Clock::now();
  for (long i = 0; i < n; ++i) {
    std::string_view text = line;
    if (sh.substitute(text, pass1)) text = pass1;
    if (sh.ampersand(text, pass2)) text = pass2;
    checksum += static_cast<long>(text.size());
  }
  double substNs = std::chrono::duration<double, std::nano>(Clock::now() - start).count() / n;

  // Building a string a piece at a time must stay linear in its length.
  sh.SetSymbol("T", expr::Value::Str(""), false);
  start = Clock::now();
  for (long i = 0; i < n; ++i) sh.Command("T = T + S");
  double appendNs = std::chrono::duration<double, std::nano>(Clock::now() - start).count() / n;
  checksum += static_cast<long>(sh.Symbol("T")->S.size());

  std::printf("eval:       %.1f ns per expression (%s)\n", evalNs, expression);
  std::printf("append:     %.1f ns per T = T + S, T growing to %ld bytes\n", appendNs, 3 * n);
  std::printf("substitute: %.1f ns per line (%s)\n", substNs, line);
  std::printf("checksum %ld\n", checksum);
  return 0;
}

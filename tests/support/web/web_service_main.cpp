// The test web service as a program of its own, for trying the web updates by
// hand (make demo-web): it listens on 127.0.0.1, prints "PORT <n>" once it
// does, and answers until it is ended (SIGTERM, SIGINT, or end of input with
// --until-eof).
//
//   kn_web_service [--port N] [--user NAME --password WORD] [--crlf]
//                  [--stations N] [--country Country.dat] [--until-eof]
#include <QCoreApplication>
#include <QSocketNotifier>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <unistd.h>

#include "web/test_web_service.h"

namespace {
int g_signalPipe[2] = {-1, -1};
void OnSignal(int) {
  const char c = 1;
  (void)!::write(g_signalPipe[1], &c, 1);
}
}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  quint16 port = 0;
  std::string user, password, country;
  bool untilEof = false;
  testsupport::WebDataOptions data;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    auto next = [&]() -> std::string { return i + 1 < argc ? argv[++i] : ""; };
    if (a == "--port") port = static_cast<quint16>(std::atoi(next().c_str()));
    else if (a == "--user") user = next();
    else if (a == "--password") password = next();
    else if (a == "--crlf") data.crlf = true;
    else if (a == "--stations") data.stationsPerCounty = std::atoi(next().c_str());
    else if (a == "--country") country = next();
    else if (a == "--until-eof") untilEof = true;
    else {
      std::fprintf(stderr, "unknown option %s\n", a.c_str());
      return 2;
    }
  }
  if (!country.empty()) {
    std::ifstream f(country, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    testsupport::webdata::LoadCountyNames(ss.str());
  }
  testsupport::TestWebService service(port);
  if (!service.Port()) return 1;
  service.SetData(data);
  if (!user.empty() || !password.empty()) service.RequireLogin(user, password);
  std::printf("PORT %u\n", static_cast<unsigned>(service.Port()));
  std::fflush(stdout);

  if (::pipe(g_signalPipe) != 0) return 1;
  std::signal(SIGTERM, OnSignal);
  std::signal(SIGINT, OnSignal);
  QSocketNotifier onSignal(g_signalPipe[0], QSocketNotifier::Read);
  QObject::connect(&onSignal, &QSocketNotifier::activated, &app, &QCoreApplication::quit);
  QSocketNotifier* onInput = nullptr;
  if (untilEof) {
    onInput = new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, &app);
    QObject::connect(onInput, &QSocketNotifier::activated, &app, [&app] {
      char buf[256];
      if (::read(STDIN_FILENO, buf, sizeof buf) <= 0) app.quit();
    });
  }
  return app.exec();
}

// The address of the web service in WEB SERVICE=.
#include <gtest/gtest.h>

#include "webimport/web_service.h"

using namespace WebImport;

// Checks how ParseWebService splits an address into scheme, host and port, and which message it
// gives on refusal. The scheme comes back in lower case, the host keeps its case, and outer blanks
// and one closing slash are dropped.
TEST(WebServiceAddress, UsableValues) {
  struct Case {
    const char* value;
    const char* scheme;
    const char* host;
    int port;
  } cases[] = {
      {"http://127.0.0.1:8517", "http", "127.0.0.1", 8517},
      {"https://Geodesy.Example.org", "https", "Geodesy.Example.org", 0},  // keeps its case
      {"HTTP://host", "http", "host", 0},
      {"  http://host:80/  ", "http", "host", 80},
      {"http://[::1]:8080", "http", "::1", 8080},
      {"http://a-b.c", "http", "a-b.c", 0},
  };
  for (const Case& c : cases) {
    WebServiceAddress a;
    std::string message;
    EXPECT_TRUE(ParseWebService(c.value, a, message)) << c.value << ": " << message;
    EXPECT_EQ(a.scheme, c.scheme);
    EXPECT_EQ(a.host, c.host);
    // Port 0 means that the value names none; an explicit ":0" is refused in the next test.
    EXPECT_EQ(a.port, c.port);
  }
}

TEST(WebServiceAddress, UnusableValuesSayWhy) {
  WebServiceAddress a;
  std::string message;
  EXPECT_FALSE(ParseWebService("", a, message));
  EXPECT_EQ(message,
            "No web service is set.\r\nEnter its address in Kormanet.ini after WEB SERVICE= "
            "(http://host[:port] or https://host[:port]).");
  EXPECT_FALSE(ParseWebService("   ", a, message));
  // Blanks alone count as no address, not as an unusable one.
  EXPECT_EQ(message, kNoWebService);
  // 0 and 65536 lie just outside the port range, and a path is refused although a lone slash
  // passes.
  for (const char* v : {"127.0.0.1:8517", "ftp://host", "http://", "http://host:", "http://host:0",
                        "http://host:65536", "http://host:80x", "http://host/cgi-bin", "http://user:pw@host",
                        "http://host?x=1", "http://ho st", "http://-host", "http://host..org", "http://[::1",
                        "http://[::1]x"}) {
    EXPECT_FALSE(ParseWebService(v, a, message)) << v;
    // The message ends with the rejected value unchanged.
    EXPECT_EQ(message, std::string("WEB SERVICE= in Kormanet.ini is not usable: ") + v);
  }
}

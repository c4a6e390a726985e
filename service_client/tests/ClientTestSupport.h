// Shared pieces of the service client's tests: an environment that keeps the options a client
// stores, and a fixture with the process's loopback content server, reset for each test, and no
// client left behind.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <utility>

#include "ContentServer.h"
#include "PMString.h"
#include "service_client/ServiceClient.h"
#include "service_client/ServiceClientEnvironment.h"

namespace qvtest {

class RecordingEnvironment : public ServiceClientEnvironment {
 public:
  void StoreOption(const PMString& key, const PMString& value) override {
    options[key.GetUTF8String()] = value.GetUTF8String();
    ++stores;
  }
  PMString GetCAFile() override { return PMString(caFile); }
  PMString GetMaxDownloadSeconds() override { return PMString(maxDownloadSeconds); }
  PMString GetMaxActionSeconds() override { return PMString(maxActionSeconds); }

  std::map<std::string, std::string> options;
  int stores = 0;
  std::string caFile;
  std::string maxDownloadSeconds;  // config.ini's settings, "" when not set
  std::string maxActionSeconds;
};

// Ends the process-wide client without a server call: a client pointed at no usable URL makes
// no connection.
inline void DiscardServiceClient() { static_cast<void>(LogOutServiceClient(PMString(), PMString())); }

// The value of a call that the test expects to have failed, once it has checked that it did: the
// failure value ("", false, 0, -1) is what the test compares.
template <class T>
T FailureValueOf(ServiceResult<T> result) {
  EXPECT_TRUE(result.Failed()) << result.Outcome().Operation() << " was done";
  return std::move(result).value();
}

class ClientTest : public ::testing::Test {
 protected:
  // tls: the certificate kind of the server the test talks to ("" for plain HTTP).
  explicit ClientTest(const std::string& tls = "") : server(SharedContentServer(tls)) {}

  void SetUp() override {
    server.Reset();
    DiscardServiceClient();
    previous = SetServiceClientEnvironment(&environment);
  }
  void TearDown() override {
    DiscardServiceClient();
    SetServiceClientEnvironment(previous);
  }

  ServiceClient* Client(int32 languageIndex = 3) {
    return GetServiceClient(PMString("demo"), languageIndex, PMString(server.Url().c_str()),
                            PMString("/tmp/projects"), PMString("127.0.0.1"));
  }

  Json Last(const std::string& op) {
    Json records = server.Requests(op);
    if (records.size() == 0) throw std::runtime_error("no request of " + op);
    return records[records.size() - 1];
  }

  ContentServer& server;
  RecordingEnvironment environment;
  ServiceClientEnvironment* previous = nullptr;
};

}  // namespace qvtest

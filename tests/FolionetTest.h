// Fixture of the plug-in's tests: a fresh host session (host::HostTest) with the plug-in linked
// into the test registered the way the host registers a loaded one: its implementations and the
// boss definitions of its resource file.
#pragma once

#include <string>

#include "HostTest.h"
#include "IPlugIn.h"
#include "host/PlugInLoader.h"
#include "host/PlugInResources.h"

extern "C" IPlugIn* GetPlugIn();

class FolionetTest : public host::HostTest {
 protected:
  void SetUp() override {
    host::HostTest::SetUp();
    IDFile resources(PMString(std::string(QV_SOURCE_DIR) + "/resources/folionet.resources.xml"));
    std::string error;
    ASSERT_TRUE(host::RegisterPlugIn(GetPlugIn(), &error, &resources, &fResources)) << error;
  }

  // What the host read from the plug-in's resource file.
  host::PlugInResources fResources;
};

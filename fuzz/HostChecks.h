// The checks every fuzz target that drives the host stand-in ends an input with: no failure the
// host reported (an unanswered question, an over-release ...), no reference held beyond those
// held before the input; then the journal is emptied so that it does not grow over the run.
#pragma once

#include <cstdio>
#include <string>

#include "FuzzCheck.h"
#include "host/Failures.h"
#include "host/Journal.h"
#include "host/ObjectModel.h"

namespace qv::fuzz {

inline void CheckHostAfterInput(int32 heldBefore) {
  for (const std::string &failure : host::TakeFailures()) {
    std::fprintf(stderr, "host failure: %s\n", failure.c_str());
    QV_FUZZ_CHECK(false);
  }
  if (host::HeldReferences() != heldBefore) {
    std::fprintf(stderr, "%s\n", host::DescribeHeldReferences().c_str());
    QV_FUZZ_CHECK(host::HeldReferences() == heldBefore);
  }
  host::GetJournal().Clear();
}

}  // namespace qv::fuzz

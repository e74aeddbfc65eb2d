// The message of the error an action raises, for tests that compare it.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/base/vorn_error.h"

namespace vorn::testing {

// The message of the VornError that action raises; a test failure when it
// raises nothing or an error of another type.
inline std::string ErrorOf(const std::function<void()>& action, const std::string& typeName) {
  try {
    action();
  } catch (const VornError& error) {
    EXPECT_EQ(error.TypeName(), typeName) << error.what();
    return error.what();
  }
  ADD_FAILURE() << "no error raised, expected one of type " << typeName;
  return {};
}

}  // namespace vorn::testing

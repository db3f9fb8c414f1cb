// Parameterised tests name their instances after the `name` field of their
// case: ctest lists them readably, and the names stay the same from build to
// build (the default would be an index or a dump of the case's bytes).
#pragma once

#include <gtest/gtest.h>

#include <string>

struct CaseName {
  template <typename Case>
  std::string operator()(const testing::TestParamInfo<Case>& info) const {
    return info.param.name;
  }
};

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/app_state.h"
#include "link/link_io.h"

#include <string>
#include <string_view>

namespace zt {

// The version table as the link engine asks it. A radio of this program's own version is always
// handled, as a file of that version always opens, whatever the table holds; when the table is
// damaged the question about another version says so first.
class AppVersionTable : public LinkVersionTable {
  public:
    explicit AppVersionTable(const AppState& app) : app_(app) {}
    bool isPairKnown(std::string_view programVersion, std::string_view dataVersion) const override;
    std::string versionMessage(std::string_view ownVersion, std::string_view otherVersion,
                               int kind) const override;

  private:
    const AppState& app_;
};

} // namespace zt

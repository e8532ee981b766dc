// The start of a run: unsaved work that a crashed or closed editor left is offered back, then the
// document gets a journal of its own.
#pragma once

#include <string>

#include "document/chart_document.h"
#include "storage/chart_journal.h"

namespace quillforge {

// What the start asks and tells; the window answers with its message boxes.
class RecoveryPrompts {
 public:
  virtual ~RecoveryPrompts() = default;
  // Whether to restore the unsaved work found: true for OK.
  virtual bool AskRestore() = 0;
  virtual void ShowError(const std::string& message) = 0;
};

// Claims the journals in the folder that no running editor holds. Those without unsaved work go;
// the one changed last that holds some is offered (the others stay for a later start). OK
// restores it exactly; ｷｬﾝｾﾙ keeps its chart as a chart file in the folder, named by the time of
// its last change, and starts empty. Then the document gets a new journal in the folder. Every
// problem (a journal that cannot be written or read, damage, a kept file that cannot be written)
// is shown after the question, and the editor goes on without losing anything on disk.
void StartRecovery(ChartDocument& document, const std::string& folder, RecoveryPrompts& prompts,
                   JournalOptions options = {});

}  // namespace quillforge

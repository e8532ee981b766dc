// The OK and ｷｬﾝｾﾙ buttons every form of ours ends with.
#pragma once

class QDialog;
class QDialogButtonBox;

namespace quillforge::platform {

// A button box in the dialog whose OK is the default and accepts it, and whose ｷｬﾝｾﾙ rejects it.
QDialogButtonBox* OkCancelButtons(QDialog* dialog);

}  // namespace quillforge::platform

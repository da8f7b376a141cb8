// Enter presses the focused button, as Space does, in every window: users
// coming from Windows expect it. Installed on the application by
// SetUpApplication. A dialog's own Enter handling is kept: a button that
// presses itself on Enter (autoDefault, as a dialog's buttons are) and any
// window with a default button are left alone.
#pragma once

#include <QObject>

namespace murelka {

class EnterKeyFilter : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace murelka

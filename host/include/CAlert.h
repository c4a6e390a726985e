// Alerts shown to the user. Every alert becomes one journal entry (kind "error", "warning",
// "information" or "modal"; the message as given, which is a string key when translatable; the
// text the user reads after translation; the buttons). The three simple alerts only inform; a
// modal alert asks a question, answered by the scripted user (host/ScriptedUser.h).
#pragma once

#include "HostTypes.h"
#include "PMString.h"

#pragma GCC visibility push(default)

class CAlert {
 public:
  // The icon of a modal alert.
  enum AlertIcon : int16 {
    eNoIcon = 0,
    eErrorIcon = 1,
    eWarningIcon = 2,
    eInformationIcon = 3,
    eQuestionIcon = 4,
  };

  static void ErrorAlert(const PMString& message);
  static void WarningAlert(const PMString& message);
  static void InformationAlert(const PMString& message);

  // Asks the message with up to three buttons (an empty text: no such button) and answers the
  // number (1 to 3) of the button pressed. The answer is the next one of the scripted user,
  // given as a number or as a button's text (key or translation). Without a scripted answer,
  // or with one that names no button of this alert, the stand-in reports a failure (which fails
  // the test) and answers 0, which is no button: no default is ever picked silently.
  static int16 ModalAlert(const PMString& message, const PMString& button1, const PMString& button2,
                          const PMString& button3, int16 defaultButton, int16 iconType);
};

#pragma GCC visibility pop

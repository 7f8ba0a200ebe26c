#pragma once

// The watch every test program keeps over the windows that ask the operator: a message box
// or a modal window the running test did not script fails that test, and so does a script
// the test left unused. The test main installs it (`watchDialogs`), so no fixture needs its
// own copy of these checks.
//
// What fails the running test:
//  - a message, question or input box the installed desktop::ScriptedDialogs did not expect
//    or got with other text, kind or caption (at once, with its text), and an expected one
//    never shown (when the scripted dialogs go);
//  - one of our modal windows run through desktop::execModal with no handler queued for it
//    (recorded by execModal, which rejects it at once);
//  - a modal handler queued and never used;
//  - a modal window run outside desktop::execModal (QDialog::exec, QMessageBox's own
//    functions): it would wait for an operator who is not there, so it is closed at once.
// Each test starts with modals scripted and with no handler or record left by the one before.

namespace testsupport {

// Installs the process's unscripted dialogs (every box unexpected), the failure reporter
// and the listener. Called once by the test main, after InitGoogleTest.
void watchDialogs();

// The end-of-test checks of our modal windows (one without a handler, a handler never
// used), run by the listener as each test ends; a test that means to look at them runs it
// itself. They are cleared afterwards.
void checkModalWindows();

}  // namespace testsupport

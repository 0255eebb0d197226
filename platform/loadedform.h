#pragma once

#include <QWidget>

namespace platform {

// A window that exists at most once and is loaded when it is first touched, as the game's forms expect:
// `Form::get()` creates it hidden on first use, `Form::Unload()` destroys it, and the next `get()` creates it
// afresh with its initial state. Derive as `class frmX : public platform::LoadedForm<frmX> { ... }`; the window
// class needs a default constructor (it may be private, with LoadedForm<frmX> a friend).
template <class Form, class Base = QWidget>
class LoadedForm : public Base {
 public:
  static Form& get() {
    if (instance() == nullptr) {
      instance() = new Form();
    }
    return static_cast<Form&>(*instance());
  }

  static bool isLoaded() { return instance() != nullptr; }

  // The window disappears at once; its object is deleted once control is back in an event loop that handles
  // deferred deletions (or at FlushDeferredDeletes), so an Unload from inside the window's own handler is safe.
  static void Unload() {
    if (LoadedForm* form = instance()) {
      instance() = nullptr;
      form->hide();
      form->deleteLater();
    }
  }

 protected:
  using Base::Base;

  ~LoadedForm() override {
    if (instance() == this) {
      instance() = nullptr;
    }
  }

 private:
  // Held as the base, so that the destructor can clear it after the derived part is gone.
  static LoadedForm*& instance() {
    static LoadedForm* form = nullptr;
    return form;
  }
};

}  // namespace platform

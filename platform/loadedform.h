#pragma once

#include <QWidget>

namespace platform {

// A window that exists at most once and is loaded when it is first touched, as the game's forms expect:
// `Form::get()` creates it hidden on first use, `Form::Unload()` destroys it, and the next `get()` creates it
// afresh with its initial state. Derive as `class frmX : public platform::LoadedForm<frmX> { ... }`; the window
// class needs Q_OBJECT and a default constructor (it may be private, with LoadedForm<frmX> a friend). While loaded,
// the window's object name is its class's name ("frmX"), by which platform/formnames finds it.
template <class Form, class Base = QWidget>
class LoadedForm : public Base {
 public:
  static Form& get() {
    static_assert(QtPrivate::HasQ_OBJECT_Macro<Form>::Value, "a loaded window is named after its own class");
    if (instance() == nullptr) {
      instance() = new Form();
      instance()->setObjectName(QLatin1StringView(Form::staticMetaObject.className()));
    }
    return static_cast<Form&>(*instance());
  }

  static bool isLoaded() { return instance() != nullptr; }

  // The window disappears at once; its object is deleted once control is back in an event loop that handles
  // deferred deletions (or at FlushDeferredDeletes), so an Unload from inside the window's own handler is safe.
  static void Unload() {
    if (LoadedForm* form = instance()) {
      instance() = nullptr;
      // Until its deletion it is no longer the loaded window of its name.
      form->setObjectName(QString());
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

#pragma once

#include <QList>
#include <QWidget>

namespace platform {

// One kind of loaded window, as LoadedForm<T> registers it: its class (whose name is the window's name) and the
// three calls of its accessor.
struct LoadedFormKind {
  const QMetaObject* form;
  QWidget& (*load)();
  // The loaded window, or null.
  QWidget* (*loaded)();
  void (*unload)();

  QLatin1StringView name() const { return QLatin1StringView(form->className()); }
};

// Every kind of loaded window whose code the program holds, by name. A kind registers itself before main() in
// every program that links code making it (a call of its `get()`), so no list of windows is kept by hand. A
// static library's object file that nothing references is not linked: a program that must know every window
// (the names test) links the window libraries whole.
const QList<LoadedFormKind>& LoadedFormKinds();

// Unloads every loaded window until none is left (a window's unloading may load another) and deletes them: the
// end of a test that drove the client's windows.
void UnloadAllForms();

namespace loadedform_detail {
bool Register(const LoadedFormKind& kind);
}

// A window that exists at most once and is loaded when it is first touched, as the game's forms expect:
// `Form::get()` creates it hidden on first use, `Form::Unload()` destroys it, and the next `get()` creates it
// afresh with its initial state. Derive as `class frmX : public platform::LoadedForm<frmX> { ... }`; the window
// class needs Q_OBJECT and a default constructor (it may be private, with LoadedForm<frmX> a friend). While loaded,
// the window's object name is its class's name ("frmX"), by which platform/formnames finds it; the kind is in
// LoadedFormKinds() wherever `get()` is called.
template <class Form, class Base = QWidget>
class LoadedForm : public Base {
 public:
  static Form& get() {
    static_assert(QtPrivate::HasQ_OBJECT_Macro<Form>::Value, "a loaded window is named after its own class");
    static_cast<void>(registered);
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

  static QWidget& load() { return get(); }
  static QWidget* loaded() { return instance(); }

  // Initialised before main() in every program whose code calls get().
  static inline const bool registered =
      loadedform_detail::Register({&Form::staticMetaObject, &LoadedForm::load, &LoadedForm::loaded, &Form::Unload});
};

}  // namespace platform

/*
 * Keeps one process-wide table from key to FormOpener, created on first use inside lenders().
 * lendForm fills or empties an entry. openLent looks an entry up and runs a copy of it. The
 * caller-only and chooser overloads only build a FormRequest and pass it on.
 */
#include "ui/lent_forms.h"

#include <QDialog>
#include <QHash>

namespace ui {
namespace {

QHash<QString, FormOpener>& lenders() {
    static QHash<QString, FormOpener> l;
    return l;
}

}  // namespace

void lendForm(const QString& key, FormOpener opener) {
    if (opener)
        lenders().insert(key, std::move(opener));
    else
        lenders().remove(key);
}

// The caller-only form is wrapped in an opener that reads only r.caller and always reports no
// window, so openLent returns nullptr for such a form even when it showed one.
void lendForm(const QString& key, std::function<void(QWidget* caller)> open) {
    if (!open) {
        lenders().remove(key);
        return;
    }
    lendForm(key, FormOpener([open = std::move(open)](const FormRequest& r) -> QDialog* {
                 open(r.caller);
                 return nullptr;
             }));
}

void withdrawAllForms() { lenders().clear(); }

bool isLent(const QString& key) { return lenders().contains(key); }

QDialog* openLent(const QString& key, const FormRequest& request) {
    const auto it = lenders().constFind(key);
    if (it == lenders().cend()) return nullptr;
    const FormOpener open = *it;  // a copy: the form may lend or withdraw while it opens
    return open(request);
}

QDialog* openLent(const QString& key, QWidget* caller) {
    FormRequest r;
    r.caller = caller;
    return openLent(key, r);
}

QDialog* openLentChooser(const QString& key, QWidget* caller, int mode, ChooserCallback onChosen, QVariantMap args) {
    FormRequest r;
    r.caller = caller;
    r.mode = mode;
    r.args = std::move(args);
    r.onChosen = std::move(onChosen);
    return openLent(key, r);
}

}  // namespace ui

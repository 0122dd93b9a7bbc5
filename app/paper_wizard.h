// The graph paper wizard `Form4`: over four pages the user names a kind of pre-printed graph
// paper, gives its size and ruling kind, measures its margins and main lines, and Finish appends
// it to the catalogue file. Modeless; it closes itself after Finish or a confirmed Cancel.
#pragma once

#include <functional>

#include "app/wizard_frame.h"
#include "paper/paper_wizard.h"

class QComboBox;
class QLineEdit;

namespace kelvaro {

class DialogService;
class PaperPreview;

class PaperWizard : public WizardFrame {
    Q_OBJECT
public:
    // Finish appends to the catalogue file at `cataloguePath`.
    PaperWizard(DialogService& dialogs, QString cataloguePath, QWidget* parent = nullptr);

    // Called after Finish wrote the record, so that the paper can be chosen at once.
    std::function<void(const PaperRecord&)> paperAdded;

    PaperWizardEntries entries() const;

protected:
    QString captionFor(int page) const override;
    void goNext() override;

private:
    void buildPages();
    void chooseSize(int index);
    void redrawPreview();
    QLineEdit* addMeasureBox(QWidget* parent, const PreviewBoxPlace& place, const QString& label);

    QString cataloguePath_;
    QLineEdit* name_ = nullptr;
    QComboBox* size_ = nullptr;
    QLineEdit* width_ = nullptr;
    QLineEdit* height_ = nullptr;
    QComboBox* kind_ = nullptr;
    PaperPreview* preview_ = nullptr;
    QLineEdit* top_ = nullptr;
    QLineEdit* left_ = nullptr;
    QLineEdit* right_ = nullptr;
    QLineEdit* bottom_ = nullptr;
    QLineEdit* yoko_ = nullptr;
    QLineEdit* tate_ = nullptr;
};

}  // namespace kelvaro

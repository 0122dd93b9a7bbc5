// The preview box of the graph paper wizard's measure page: a sketch of a sheet with its ruled
// area, the ruling for the kind and line counts typed, and leader lines from the six measure
// boxes laid over it to what each measures.
#pragma once

#include <QWidget>
#include <vector>

#include "paper/paper_wizard.h"

namespace kelvaro {

class PaperPreview : public QWidget {
    Q_OBJECT
public:
    explicit PaperPreview(QWidget* parent = nullptr);

    // Draws the ruling anew; what was drawn before is covered.
    void setRuling(std::vector<PreviewLine> lines);

    // Twips of the box to pixels of the widget.
    static int pixels(double twips);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::vector<PreviewLine> ruling_;
};

}  // namespace kelvaro

#pragma once

#include "CTsAccel.h"

// A week of hours on the cell grid, as a schedule would show it: hours along the top, days down
// the left, working hours filled and one block framed.
class CGalleryGrid : public CTsAccel {
public:
    CGalleryGrid();

protected:
    void PreSubclassWindow() override;
    void DrawCell(CDC* dc, int column, int row, const RECT* cell) override;
    void DrawColumnHeader(CDC* dc, int column, const RECT* header) override;
    void DrawRowHeader(CDC* dc, int row, const RECT* header) override;
    void DrawOverlay(CDC* dc) override;
};

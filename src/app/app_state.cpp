/*
 * Defines the run's shared folders, toggle and window handles; ClearAppState puts each back to
 * empty, false or 0, the state a run starts from.
 */
#include "app/app_state.h"

std::string StartFolder;
std::string CatalogueFolder;
std::string MapsPattern;
std::string ModsFolder;
bool ProgressListOn = false;

Handle MainWindow = 0;
Handle OpenCatalogueButton = 0;
Handle ProgressToggle = 0;
Handle ProgressWindow = 0;
Handle ProgressList = 0;

void ClearAppState() {
    StartFolder.clear();
    CatalogueFolder.clear();
    MapsPattern.clear();
    ModsFolder.clear();
    ProgressListOn = false;
    MainWindow = OpenCatalogueButton = ProgressToggle = ProgressWindow = ProgressList = 0;
}

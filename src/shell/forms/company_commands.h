#pragma once
// The main-window commands of companies, accounting years and the working date.
namespace shell {
void registerCompanyCommands();
}

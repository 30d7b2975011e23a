#!/usr/bin/env bash
set -euo pipefail
cd /work/wt/house
SH="run RunState SystemPracy Wtyczka Zaokraglij formatFixed formatNumber roundText roundText2 Wypelnij Centruj Weekday weekdayOf DzienTygodnia ZmienSystemPracy systemFromCode orderListKind Counter kCounters kRokCaption isCounterColumn drawNumber proposeNumber DrawnNumber redrawNumber drawDeliveryNoteNumber CzyBlokada UstawBlokade NrPozycjiDD NumeryValues NumberingRefused loadNumery canChangeYear saveNumery kSeriesSystem kSeriesMonthly seriesListSql seriesOf seriesCounter drawSeriesNumber InvoiceNumber formatInvoiceNumber ZrobNumerFa invoiceNumberExists DuplicateInvoiceNumber findDuplicateInvoiceNumber drawInvoiceNumber SeriesRow SeriesRefused kMsgSeriesTyp kMsgSeriesZero kMsgSeriesExists kMsgSeriesSystem kMsgSeriesDeleteQuestion kMsgSeriesDeleteTitle addSeries changeSeries isSystemSeries deleteSeries Gap invoiceBaseName SzukajBrakow readGaps StartupHost StartupExtensions startupExtensions kAdminName"
ST="Record Konfig hasKonfig readKonfig defaultKonfig newFormKonfig saveKonfig ZapiszOsobe InstallationSettings defaultInstallationSettings loadInstallationSettings saveInstallationSettings konfigIniPath readDdDrukZam writeDdDrukZam readPrinterSchemes insertDefaultPrinterSchemes readPolishSchemes readPolishCodes separatorsFa setWorkSystemApplier applyWorkSystem applyToRunState WczytajKonfiguracje ConfigEdit loadConfigEdit stockControlQuestionTitle stockControlQuestionText ZapiszKonfiguracje setStockControlOfAllProducts shiftCaption CheckHost FatalCheckError startupCaption SprawdzNumerologie SprawdzKonfiguracje SprawdzKonfigPrn SprawdzSeparatorFA SprawdzNrDlaSEP SprawdzWersjeBazy SprawdzPustySeparatorFA AktualizujKorektyFA SprawdzTYPDZ SprawdzLicznikFA SprawdzAktualizacjeKontrahentow licznikFaQuestionTitle licznikFaQuestionText invoiceUpgradeErrorPrefix"
UI="registerCommand hasCommand runCommand Command"
PR="DrukujBrakiNR brakiNrProducer kBrakiNrKind"
alt() { echo "$*" | tr ' ' '|'; }
files=$(git ls-files src tests bench fuzz | grep -E '\.(cpp|h)$')
sed -i -E \
  -e "s/\bshell::($(alt $SH))\b/base::\1/g" \
  -e "s/\bstore::($(alt $ST))\b/base::\1/g" \
  -e "s/\bshell::($(alt $UI))\b/ui::\1/g" \
  -e "s/\bshell::($(alt $PR))\b/print::\1/g" \
  $files

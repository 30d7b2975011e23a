import re,sys
SH="RunState SystemPracy Wtyczka Zaokraglij formatFixed formatNumber roundText roundText2 Wypelnij Centruj Weekday weekdayOf DzienTygodnia ZmienSystemPracy systemFromCode orderListKind kCounters kRokCaption isCounterColumn drawNumber proposeNumber DrawnNumber redrawNumber drawDeliveryNoteNumber CzyBlokada UstawBlokade NrPozycjiDD NumeryValues NumberingRefused loadNumery canChangeYear saveNumery kSeriesSystem kSeriesMonthly seriesListSql seriesOf seriesCounter drawSeriesNumber InvoiceNumber formatInvoiceNumber ZrobNumerFa invoiceNumberExists DuplicateInvoiceNumber findDuplicateInvoiceNumber drawInvoiceNumber SeriesRow SeriesRefused kMsgSeriesTyp kMsgSeriesZero kMsgSeriesExists kMsgSeriesSystem kMsgSeriesDeleteQuestion kMsgSeriesDeleteTitle addSeries changeSeries isSystemSeries deleteSeries invoiceBaseName SzukajBrakow readGaps StartupExtensions startupExtensions kAdminName workingDate".split()
ST="Konfig hasKonfig readKonfig defaultKonfig newFormKonfig saveKonfig ZapiszOsobe InstallationSettings defaultInstallationSettings loadInstallationSettings saveInstallationSettings konfigIniPath readDdDrukZam writeDdDrukZam readPrinterSchemes insertDefaultPrinterSchemes readPolishSchemes readPolishCodes separatorsFa setWorkSystemApplier applyWorkSystem applyToRunState WczytajKonfiguracje ConfigEdit loadConfigEdit stockControlQuestionTitle stockControlQuestionText ZapiszKonfiguracje setStockControlOfAllProducts shiftCaption CheckHost FatalCheckError startupCaption SprawdzNumerologie SprawdzKonfiguracje SprawdzKonfigPrn SprawdzSeparatorFA SprawdzNrDlaSEP SprawdzWersjeBazy SprawdzPustySeparatorFA AktualizujKorektyFA SprawdzTYPDZ SprawdzLicznikFA SprawdzAktualizacjeKontrahentow licznikFaQuestionTitle licznikFaQuestionText invoiceUpgradeErrorPrefix".split()
names=SH+ST
rx=re.compile(r'(?<![\w:.>"])(' + '|'.join(names) + r')\b(?!\s*\.h")')
runrx=re.compile(r'(?<![\w:.>])run\(\)')
for p in sys.argv[1:]:
    s=open(p).read(); o=s
    out=[]
    for line in s.split('\n'):
        if line.lstrip().startswith('#include') or line.lstrip().startswith('//'):
            out.append(line); continue
        line=rx.sub(r'base::\1',line)
        line=runrx.sub('base::run()',line)
        out.append(line)
    s='\n'.join(out)
    if s!=o: open(p,'w').write(s); print(p)

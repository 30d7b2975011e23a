import re,sys
# classify occurrences of rowid in C++ source: in string literal, in comment, in code
def segments(s):
    i=0;n=len(s);out=[]  # (kind,start,end)
    while i<n:
        c=s[i]
        if s.startswith('//',i):
            j=s.find('\n',i); j=n if j<0 else j; out.append(('c',i,j)); i=j; continue
        if s.startswith('/*',i):
            j=s.find('*/',i)+2; out.append(('c',i,j)); i=j; continue
        if c=="'":
            j=i+1
            while s[j]!="'": j+= 2 if s[j]=='\\' else 1
            out.append(('x',i,j+1)); i=j+1; continue
        if c=='"':
            if i>0 and s[i-1]=='R':
                o=s.index('(',i); d=s[i+1:o]; e=s.index(')'+d+'"',o); out.append(('s',i,e+len(d)+2)); i=e+len(d)+2; continue
            j=i+1
            while s[j]!='"': j+= 2 if s[j]=='\\' else 1
            out.append(('s',i,j+1)); i=j+1; continue
        j=i
        while j<n and s[j] not in '"\'/': j+=1
        if j==i: j=i+1
        out.append(('k',i,j)); i=j
    return out
mode=sys.argv[1]
for p in sys.argv[2:]:
    s=open(p).read()
    res=[]
    for kind,a,b in segments(s):
        t=s[a:b]
        if mode=='list':
            for m in re.finditer(r'\w*rowid\w*',t,re.I):
                line=s.count('\n',0,a+m.start())+1
                print(f"{p}:{line}:{kind}:{m.group(0)}")
        else:
            if kind=='s':
                t=t.replace(':_rowid',':id_w').replace('rowid AS _rowid, *','*').replace('rowid AS _rowid','id_w').replace('"_rowid"','"id_w"')
                t=re.sub(r'\browid\b','id_w',t)
            elif kind=='c':
                t=re.sub(r'\bthe rowid\b','the row key',t)
                t=re.sub(r'\ba rowid\b','a row key',t)
                t=re.sub(r'\browid\b','row key',t)
            elif kind=='k':
                t=re.sub(r'\browid\b','rowKey',t)
                t=re.sub(r'\b_rowid\b','id_w',t)
            res.append(t)
    if mode!='list':
        n=''.join(res)
        if n!=s: open(p,'w').write(n); print('changed',p)

! A plain Fortran program of RISCOL's physics, written only as the yardstick of the batch
! benchmark: it reads the cases of a UDF that need no question, integrates the round buoyant
! plume in single precision and writes the same report, the way a straightforward first
! implementation would (formatted READ and WRITE, arrays, no tuning).
! Usage: riscol_peer UDF REPORT
program riscol_peer
  implicit none
  integer, parameter :: maxl = 30, maxsteps = 200000
  character(len=256) :: udfname, repname
  character(len=100) :: line, clines(40)
  character(len=80) :: id
  integer :: flags(8), np, nl, ios, i, j, ncase, nclines
  real :: q, dia, angle, depth, space, pint, si, ti, rho0
  real :: adep(maxl), asal(maxl), atem(maxl), aden(maxl), asig(maxl)
  logical :: pintdef, dgiven
  ! The state of the case being computed, shared by the procedures below.
  real :: v, drho0, fr2, fr, le, t0, theta0, cos0, ds, g1, k1, k2, r
  real :: ltop(maxl), lgrad(maxl)
  real :: s, x, z, b, c, t, b3, dcos, dsin, dz, zblock, smerge
  real :: sn, xn, zn, bn, cn, tn, h, rawb, b3n, rate, ratio, lines_
  real :: cb, sb, fbk, hcos, hsin
  real :: trap(9), merge(9), last(9), p(9), pt(9)
  integer :: nlay, lay, lower, step, pevery, stopc, mtime, k
  logical :: trapped, merged, blocked, ports, crossed, flat, flatnow, trapnow, mergenow, blocknow
  real :: ftrap, fmerge, fblock, percent, c0, c1, f, fcos, fsin
  character(len=100) :: dots


  call get_command_argument(1, udfname)
  call get_command_argument(2, repname)
  open(10, file=udfname, status='old', action='read')
  open(11, file=repname, status='replace', action='write')
  ncase = 0
  do
    read(10, '(A)', iostat=ios) line
    if (ios /= 0) exit
    if (len_trim(line) == 0) cycle
    ncase = ncase + 1
    nclines = 1
    clines(1) = line
    id = line(1:80)
    call nextline()
    read(line, '(8I2)') flags
    call nextline()
    read(line, '(F10.0,I10,3F10.0)') q, np, dia, angle, depth
    call nextline()
    read(line, '(20X,F10.0)') space
    pint = 3.0
    pintdef = .true.
    if (flags(3) == 1) then
      call nextline()
      read(line, '(21X,F5.0)') pint
      if (pint > 0.0) then
        pintdef = .false.
      else
        pint = 3.0
      end if
    end if
    call nextline()
    read(line, '(I10,2F10.0)') nl, si, ti
    do i = 1, nl
      call nextline()
      read(line, '(3F10.0)') adep(i), asal(i), atem(i)
    end do
    if (np == 1) space = 1000.0
    call prepare()
    rho0 = si
    if (ti /= 0.0) rho0 = 1.0 + 0.001 * sigmat(si, ti)
    call runcase()
  end do
  close(11)

contains

  subroutine nextline()
    read(10, '(A)') line
    nclines = nclines + 1
    clines(nclines) = line
  end subroutine

  real function sigmat(s, t)
    real, intent(in) :: s, t
    real :: s0, a, b, e
    s0 = ((6.8e-6 * s - 0.000482) * s + 0.8149) * s - 0.093
    a = 1e-6 * t * ((0.01667 * t - 0.8164) * t + 18.03)
    b = 0.001 * t * ((0.0010843 * t - 0.09818) * t + 4.7867)
    e = (t - 3.98) * (t - 3.98) * (283.0 + t) / ((67.26 + t) * 503.57)
    sigmat = (s0 + 0.1324) * (1.0 - b + a * (s0 - 0.1324)) - e
  end function

  ! Sorts the profile by depth (bubble sort) and fills the densities.
  subroutine prepare()
    integer :: k, m
    real :: t
    do k = 1, nl - 1
      do m = 1, nl - k
        if (adep(m + 1) < adep(m)) then
          t = adep(m); adep(m) = adep(m + 1); adep(m + 1) = t
          t = asal(m); asal(m) = asal(m + 1); asal(m + 1) = t
          t = atem(m); atem(m) = atem(m + 1); atem(m + 1) = t
        end if
      end do
    end do
    dgiven = atem(nl) == 0.0
    do k = 1, nl
      if (dgiven) then
        aden(k) = asal(k)
        asig(k) = (asal(k) - 1.0) * 1000.0
      else
        asig(k) = sigmat(asal(k), atem(k))
        aden(k) = 1.0 + 0.001 * asig(k)
      end if
    end do
  end subroutine

  real function rhoat(z)
    real, intent(in) :: z
    integer :: k
    if (z <= adep(1)) then
      rhoat = aden(1)
      return
    end if
    do k = 2, nl
      if (z <= adep(k)) then
        if (adep(k) - adep(k - 1) <= 0.0) then
          rhoat = aden(k)
        else
          rhoat = aden(k - 1) + (aden(k) - aden(k - 1)) * (z - adep(k - 1)) / (adep(k) - adep(k - 1))
        end if
        return
      end if
    end do
    rhoat = aden(nl)
  end function

  character(len=40) function dotted(label)
    character(len=*), intent(in) :: label
    integer :: k
    dotted = label
    do k = len(label) + 2, 40
      if (mod(k, 2) == 0) then
        dotted(k:k) = ' '
      else
        dotted(k:k) = '.'
      end if
    end do
  end function

  real function root3(b)
    real, intent(in) :: b
    if (b > 0.0) then
      root3 = b**(1.0 / 3.0)
    else
      root3 = 0.0
    end if
  end function

  subroutine runcase()
    v = q / (real(np) * (dia * dia) * 0.7853982)
    drho0 = rho0 - rhoat(depth)
    fr2 = v * v * rho0 / (-(dia * 9.81 * drho0))
    fr = sqrt(abs(fr2))
    if (fr < 4.0) then
      le = 2.8 * fr**(1.0 / 3.0)
    else if (fr <= 10.24) then
      le = 0.113 * fr + 4.0
    else
      le = 5.6 * fr / sqrt(fr * fr + 18.0)
    end if
    t0 = atan(1.416667 * le / fr)
    theta0 = (angle / 90.0) * (1.5708 - t0) + t0
    cos0 = cos(theta0)
    ! The layers from the port upward.
    nlay = 0
    lower = 1
    do while (lower <= nl)
      if (adep(lower) >= depth) exit
      lower = lower + 1
    end do
    if (lower > nl) lower = nl
    do while (lower > 1)
      dz = adep(lower - 1) - adep(lower)
      if (dz /= 0.0) then
        nlay = nlay + 1
        ltop(nlay) = (depth - adep(lower - 1)) / dia
        lgrad(nlay) = ((aden(lower - 1) - aden(lower)) * dia) / (dz * drho0)
      end if
      lower = lower - 1
    end do
    g1 = 0.0
    if (nlay > 0) g1 = lgrad(1)
    if (g1 == 0.0) then
      ds = depth / (177.0 * dia)
    else
      ratio = abs(0.01 / g1)
      ds = 0.12 * 2.0**log10(ratio) * 1.6**log10(fr / 10.0)
    end if
    lines_ = pint / (ds * dia) + 0.5
    pevery = int(max(1.0, min(lines_, 1e9)))
    s = le
    z = le * sin(theta0)
    x = le * cos0
    r = 4.0 / le
    b = r * r * r
    c = 0.25
    k1 = b**(2.0 / 3.0)
    k2 = 0.75 / fr2
    t = 2.0 * le * dia / ((36.77 / (le * le) + 1.0) * v)
    lay = 1
    do while (lay <= nlay)
      if (z <= ltop(lay)) exit
      lay = lay + 1
    end do

    ! Heading and the summary of inputs.
    if (flags(4) /= 1) then
      write(11, '(A)') '1 RISCOL VERSION 1.0 AUGUST 1985 (BASED ON KR7 VERSION 2.3 9/12/77)'
      dots = repeat('.', 18)
      write(11, '(A)') ' '//dots(1:18)//'  '//dots(1:18)//'  '//dots(1:18)//'  '//dots(1:18)
      write(11, '(A)') '  UNIVERSAL DATA FILE: '//trim(udfname)
      write(11, '(A)') ' CASE I.D. '//trim(id)
      if (flags(2) /= 0) then
        write(11, '(A)') ' '
        do k = 1, nclines
          write(11, '(A)') ' '//trim(clines(k))
        end do
      end if
      write(11, '(A)') ' '
      write(11, '(A)') '  SUMMARY OF INPUTS:'
      write(11, '(A,A,F10.4,A)') ' ', dotted('TOTAL EFFLUENT FLOW'), q, ' CMS'
      write(11, '(A,A,I5)') ' ', dotted('NUMBER OF PORTS'), np
      write(11, '(A,A,F10.4,A)') ' ', dotted('PORT DIAMETER'), dia, ' M'
      write(11, '(A,A,F7.1,A)') ' ', dotted('VERTICAL PORT ANGLE FROM HORIZONTAL'), angle, ' DEG'
      write(11, '(A,A,F8.2,A)') ' ', dotted('PORT DEPTH'), depth, ' M'
      if (pintdef) then
        write(11, '(A,A,F8.2,A)') ' ', dotted('PRINTOUT INTERVAL'), pint, ' M (DEFAULT)'
      else
        write(11, '(A,A,F8.2,A)') ' ', dotted('PRINTOUT INTERVAL'), pint, ' M'
      end if
      if (np == 1) then
        write(11, '(A,A,F9.1,A)') ' ', dotted('PORT SPACING'), space, ' M (DEFAULT)'
      else
        write(11, '(A,A,F9.3,A)') ' ', dotted('PORT SPACING'), space, ' M'
      end if
      if (ti /= 0.0) then
        write(11, '(A,A,F8.2,A)') ' ', dotted('INITIAL TEMPERATURE OF THE PLUME'), ti, ' DEG C'
        write(11, '(A,A,F8.2,A)') ' ', dotted('INITIAL SALINITY OF THE PLUME'), si, ' O/OO'
      end if
      write(11, '(A,A,F11.5,A)') ' ', dotted('INITIAL DENSITY OF THE PLUME'), rho0, ' G/CM3'
      write(11, '(A,A,F8.2,A)') ' ', dotted('DISCHARGE VELOCITY'), v, ' M/S'
      write(11, '(A,A,F7.1)') ' ', dotted('FROUDE NUMBER'), fr
      write(11, '(A)') ' '
      write(11, '(A)') '  AMBIENT PROFILE:     DEPTH     SALIN      TEMP    SIGMAT'
      do k = 1, nl
        if (dgiven) then
          write(11, '(17X,F10.2,F10.5,F10.2,F10.3)') adep(k), asal(k), atem(k), asig(k)
        else
          write(11, '(17X,F10.2,F10.2,F10.2,F10.3)') adep(k), asal(k), atem(k), asig(k)
        end if
      end do
    end if

    ! The model report.
    write(11, '(A)') '1KR7 PLUME VERSION 2.3  9/12/77 (MODIFIED FOR UNIVERSAL DATA FILE, AUGUST 1985.)'
    write(11, '(A)') '  *****************A BUOYANT PLUME IN A DENSITY STRATIFIED MEDIA*****************'
    write(11, '(A,I3,A)') '  CASE NO.', ncase, ' WITHIN THE UDF, UNITS: MKS, INITIAL CONDITIONS....'
    write(11, '(A)') ' '
    write(11, '(A,A,F7.1,A)') ' ', dotted('PORT ANGLE'), angle, ' DEG'
    write(11, '(A,A,F7.1)') ' ', dotted('FROUDE NUMBER'), fr
    write(11, '(A,A,F8.2,A)') ' ', dotted('LENGTH FOR FLOW ESTABLISHMENT'), le * dia, ' M'
    write(11, '(A,A,F9.3,A)') ' ', dotted('INTEGRATION STEP LENGTH'), ds * dia, ' M'
    write(11, '(A,A,F8.2,A)') ' ', dotted('PRINTOUT INTERVAL'), pint, ' M'
    write(11, '(A,A,F8.2,A)') ' ', dotted('X0'), x * dia, ' M'
    write(11, '(A,A,F8.2,A)') ' ', dotted('Z0'), depth - z * dia, ' M'
    write(11, '(A,A,F11.5,A)') ' ', dotted('DISCHARGE DENSITY'), rho0, ' G/CM3'
    write(11, '(A,A,F8.2,A)') ' ', dotted('PORT DEPTH'), depth, ' M'
    write(11, '(A,A,F10.4,A)') ' ', dotted('FLOWRATE'), q, ' CMS'
    write(11, '(A,A,I5)') ' ', dotted('NUMBER OF PORTS'), np
    write(11, '(A,A,F8.2,A)') ' ', dotted('DISCHARGE VELOCITY'), v, ' M/S'
    write(11, '(A,A,F10.4,A)') ' ', dotted('PORT DIAMETER'), dia, ' M'
    if (np == 1) then
      write(11, '(A)') ' PORT SPACING . . . . . . . . . . . . 1000.0 (DEFAULT)'
    else
      write(11, '(A,A,F9.3,A)') ' ', dotted('PORT SPACING'), space, ' M'
    end if
    write(11, '(A)') ' '
    write(11, '(A)') '  DENSITY STRATIFICATION:  DEPTH      RHO'
    do k = 1, nl
      write(11, '(27X,F6.2,F11.5)') adep(k), aden(k)
    end do
    write(11, '(A)') ' '
    write(11, '(A)') '          T         S         X         Z         D      ELEV     THETA  DILN(CL) DILN(AVE)'
    write(11, '(A)') '      (SEC)       (M)       (M)       (M)       (M)       (M)     (DEG)'

    ! The integration.
    zblock = 0.9 * depth / dia
    smerge = space / (0.308 * dia)
    ports = np > 1
    dcos = cos0
    dsin = sin(theta0)
    b3 = root3(b)
    trapped = .false.
    merged = .false.
    blocked = .false.
    mtime = 0
    stopc = 0
    call point(s, x, z, b, t, p)
    write(11, '(11X,3F10.2,10X,F10.2,F10.1)') p(2), p(3), p(4), p(6), p(7)
    if (ports .and. s >= smerge) then
      merged = .true.
      merge = p
      call mergedrow(p)
    end if
    if (z > zblock) then
      blocked = .true.
      write(11, '(A)') '  BLOCKING ZONE REACHED, PARAMETERS AT THAT TIME WERE:'
      call row(p)
    end if
    if (lay > nlay) then
      stopc = 2
      last = p
      call row(p)
    end if
    step = 0
    do while (stopc == 0)
      step = step + 1
      if (step > maxsteps) then
        stopc = 4
        call point(s, x, z, b, t, last)
        call row(last)
        exit
      end if
      hcos = dcos
      hsin = dsin
      h = ds
      call rk4(h, lgrad(lay), sn, xn, zn, bn, cn, flat)
      crossed = .false.
      if (zn > ltop(lay)) then
        dcos = hcos
        dsin = hsin
        h = (ltop(lay) - z) / (zn - z) * ds
        call rk4(h, lgrad(lay), sn, xn, zn, bn, cn, flat)
        zn = ltop(lay)
        crossed = .true.
      end if
      rawb = bn
      if (bn < 0.0) bn = 0.0
      b3n = root3(bn)
      rate = b3 / s + b3n / sn
      if (rate > 0.0) then
        tn = t + 0.218 * h * dia / (rate * v)
      else
        tn = t
      end if
      ! Events of the step.
      trapnow = .not. trapped .and. c > 0.0 .and. cn <= 0.0
      mergenow = ports .and. .not. merged .and. sn >= smerge
      blocknow = .not. blocked .and. zn > zblock
      if (trapnow) then
        ftrap = c / (c - cn)
        call between(ftrap, trap)
        trapped = .true.
      end if
      if (mergenow) then
        fmerge = min(max((smerge - s) / (sn - s), 0.0), 1.0)
        call between(fmerge, merge)
        merged = .true.
        if (trapnow) then
          mtime = 1
        else if (trapped) then
          mtime = 2
        else
          mtime = 0
        end if
      end if
      if (blocknow) then
        fblock = min(max((zblock - z) / (zn - z), 0.0), 1.0)
        blocked = .true.
      end if
      if (mergenow .and. blocknow) then
        call between(fblock, pt)
        if (trapnow .and. ftrap < fblock) call row(trap)
        write(11, '(A)') '  BLOCKING ZONE REACHED AND PLUMES MERGED AT THE SAME TIME.'
        call row(pt)
        write(11, '(A)') '  FOLLOWING CALCULATIONS DO NOT ACCOUNT FOR MERGING, A SINGLE PLUME IS ASSUMED.'
        if (trapnow .and. ftrap >= fblock) call row(trap)
      else if (mergenow .and. trapnow) then
        write(11, '(A)') '  PLUMES MERGED AND TRAPPED AT THE SAME TIME.'
        call row(merge)
        write(11, '(A)') '  FOLLOWING CALCULATIONS DO NOT ACCOUNT FOR MERGING, A SINGLE PLUME IS ASSUMED.'
      else
        call ordered()
      end if
      ! Move to the step's end.
      cb = b
      sb = s
      p = (/ s, x, z, b, c, t, 0.0, 0.0, 0.0 /)
      s = sn; x = xn; z = zn; b = bn; c = cn; t = tn; b3 = b3n
      if (crossed) then
        lay = lay + 1
        if (lay > nlay) then
          stopc = 2
          call point(s, x, z, b, t, last)
          call row(last)
          exit
        end if
      end if
      if (b == 0.0) then
        stopc = 1
        f = 1.0
        if (p(4) > 0.0 .and. rawb < 0.0) f = p(4) / (p(4) - rawb)
        call point(p(1) + f * (s - p(1)), p(2) + f * (x - p(2)), p(3) + f * (z - p(3)), 0.0, &
                   p(6) + f * (t - p(6)), last)
        call row(last)
        exit
      end if
      if (flat) then
        stopc = 3
        c0 = cosine(p(4))
        c1 = cosine(b)
        f = 1.0
        if (c0 < 1.0 .and. c1 > 1.0 .and. abs(c1) <= huge(c1)) f = (1.0 - c0) / (c1 - c0)
        call point(p(1) + f * (s - p(1)), p(2) + f * (x - p(2)), p(3) + f * (z - p(3)), &
                   p(4) + f * (b - p(4)), p(6) + f * (t - p(6)), last)
        last(7) = atan2(fsin, fcos) * 57.2958
        call row(last)
        exit
      end if
      if (mod(step, pevery) == 0) then
        call point(s, x, z, b, t, pt)
        call row(pt)
      end if
    end do

    select case (stopc)
    case (1)
      write(11, '(A)') '  COMPUTATIONS CEASE:  PLUME VELOCITY IS ZERO'
    case (2)
      write(11, '(A)') '  COMPUTATIONS CEASE: PLUME SURFACES'
    case (3)
      write(11, '(A)') '  COMPUTATIONS CEASE:  PLUME TRAJECTORY IS HORIZONTAL'
    case default
      write(11, '(A)') '  COMPUTATIONS CEASE:  THE PLUME HAS NOT ENDED AFTER 200000 STEPS'
    end select
    write(11, '(A)') ' '
    if (trapped) then
      write(11, '(A,F8.2,A,F8.1,A,F8.1)') '  TRAPPING LEVEL IS', trap(4), ' M WITH CL DILUTION OF', &
          trap(8), ' AND AVE. DILUTION OF', trap(9)
      write(11, '(A,F8.1,A,F8.2,A)') '  TIME TO TRAP:', trap(1), ' SEC.  PLUME DIA AT THE TRAPPING LEVEL:', &
          trap(5), ' M'
    else
      write(11, '(A)') '  TRAPPING LEVEL IS NOT REACHED'
    end if
    if (trapped .or. stopc /= 2) then
      if (trapped) then
        percent = 100.0 - 100.0 * (trap(4) / depth)
      else
        percent = 100.0 * last(6) / depth
      end if
      write(11, '(A,F5.1,A)') '  HEIGHT OF RISE=', percent, ' PERCENT OF DEPTH'
      if (stopc /= 2) write(11, '(A)') '  LAST LINE ABOVE IS FOR MAXIMUM HEIGHT OF RISE.'
    end if
    if (merged) then
      if (mtime == 1) then
        write(11, '(A,F8.2,A)') '  MERGING AND TRAPPING LEVEL IS: ', trap(4), ' M BELOW WATER SURFACE'
      else if (mtime == 2) then
        write(11, '(A,F8.2,A)') '  PLUMES MERGED AT DEPTH', merge(4), ' M, AFTER TRAPPING LEVEL REACHED.'
      else
        write(11, '(A,F8.1,A,F8.2,A)') '  NOTE:  AVERAGE DILUTION WAS', merge(9), ' WHEN PLUMES MERGED AT', &
            merge(4), ' M BELOW THE WATER SURFACE.'
        write(11, '(A)') '  TRAPPING LEVEL NOT YET REACHED.  AVE. DILUTION SHOWN BELOW DOES NOT ACCOUNT FOR MERGING.'
      end if
    end if
    if (trapped) then
      write(11, '(A,F7.1)') '  AVERAGE DILUTION =', trap(9)
    else
      write(11, '(A,F7.1)') '  AVERAGE DILUTION =', last(9)
    end if
    if (stopc == 2) then
      write(11, '(A)') '  PLUME HITS SURFACE'
      write(11, '(A)') '  HEIGHT OF RISE=100.0 PERCENT OF DEPTH'
    end if

  end subroutine

    real function cosine(bb)
      real, intent(in) :: bb
      real :: r3
      r3 = root3(bb)
      cosine = cos0 * k1 / (r3 * r3)
    end function

    ! The path direction from B^(1/3); true when it has turned horizontal.
    logical function turn(r3)
      real, intent(in) :: r3
      real :: cs
      turn = .false.
      if (r3 <= 0.0) return
      cs = cos0 * k1 / (r3 * r3)
      if (cs >= 1.0 .or. cs <= -1.0) then
        if (cs >= 1.0) then
          dcos = 1.0
        else
          dcos = -1.0
        end if
        dsin = 0.0
        turn = .true.
      else
        dcos = cs
        dsin = sqrt(1.0 - cs * cs)
      end if
    end function

    subroutine slope(ss, r3, cc, g, fx, fz, fb, fc, fl)
      real, intent(in) :: ss, r3, cc, g
      real, intent(out) :: fx, fz, fb, fc
      logical, intent(inout) :: fl
      if (turn(r3) .and. .not. fl) then
        fl = .true.
        fcos = dcos
        fsin = dsin
      end if
      fx = dcos
      fz = dsin
      fb = k2 * ss * cc * dsin
      fc = 0.109 * ss * r3 * g * dsin
    end subroutine

    subroutine rk4(hh, g, s1, x1, z1, b1, c1_, fl)
      real, intent(in) :: hh, g
      real, intent(out) :: s1, x1, z1, b1, c1_
      logical, intent(out) :: fl
      real :: ax, az, ab, ac, bx, bz, bb, bc, cx, cz, cb_, cc, dx, dzz, db, dc, half
      fl = .false.
      half = 0.5 * hh
      call slope(s, b3, c, g, ax, az, ab, ac, fl)
      call slope(s + half, root3(b + half * ab), c + half * ac, g, bx, bz, bb, bc, fl)
      call slope(s + half, root3(b + half * bb), c + half * bc, g, cx, cz, cb_, cc, fl)
      call slope(s + hh, root3(b + hh * cb_), c + hh * cc, g, dx, dzz, db, dc, fl)
      s1 = s + hh
      x1 = x + hh * (ax + 2.0 * bx + 2.0 * cx + dx) / 6.0
      z1 = z + hh * (az + 2.0 * bz + 2.0 * cz + dzz) / 6.0
      b1 = b + hh * (ab + 2.0 * bb + 2.0 * cb_ + db) / 6.0
      c1_ = c + hh * (ac + 2.0 * bc + 2.0 * cc + dc) / 6.0
    end subroutine

    ! The printed quantities at (s, x, z, b) and time tt: T S X Z D ELEV THETA CL AVE.
    subroutine point(ps, px, pz, pb, tt, out)
      real, intent(in) :: ps, px, pz, pb, tt
      real, intent(out) :: out(9)
      real :: sc, ss, r3, cs
      sc = dcos
      ss = dsin
      r3 = root3(pb)
      if (r3 > 0.0) then
        cs = cos0 * k1 / (r3 * r3)
        if (cs >= 1.0 .or. cs <= -1.0) then
          if (cs >= 1.0) then
            sc = 1.0
          else
            sc = -1.0
          end if
          ss = 0.0
        else
          sc = cs
          ss = sqrt(1.0 - cs * cs)
        end if
      end if
      out(1) = tt
      out(2) = ps * dia
      out(3) = px * dia
      out(4) = depth - pz * dia
      out(5) = 0.308 * ps * dia
      out(6) = pz * dia
      out(7) = atan2(ss, sc) * 57.2958
      out(8) = 0.245 * r3 * ps
      out(9) = 1.77 * out(8)
    end subroutine

    ! The point a fraction ff of the way through the current step.
    subroutine between(ff, out)
      real, intent(in) :: ff
      real, intent(out) :: out(9)
      call point(s + ff * (sn - s), x + ff * (xn - x), z + ff * (zn - z), b + ff * (bn - b), &
                 t + ff * (tn - t), out)
    end subroutine

    subroutine row(pp)
      real, intent(in) :: pp(9)
      write(11, '(1X,6F10.2,F10.1,2F10.2)') pp
    end subroutine

    subroutine mergedrow(pp)
      real, intent(in) :: pp(9)
      write(11, '(A)') '  PLUMES MERGED, PARAMETERS AT THAT TIME WERE:'
      call row(pp)
      write(11, '(A)') '  FOLLOWING CALCULATIONS DO NOT ACCOUNT FOR MERGING, A SINGLE PLUME IS ASSUMED.'
    end subroutine

    ! Trapping, merging and blocking of one step in the order they happen.
    subroutine ordered()
      real :: fs(3)
      integer :: kinds(3), n, a, bq, kk
      real :: tf
      n = 0
      if (trapnow) then
        n = n + 1; fs(n) = ftrap; kinds(n) = 1
      end if
      if (mergenow) then
        n = n + 1; fs(n) = fmerge; kinds(n) = 2
      end if
      if (blocknow) then
        n = n + 1; fs(n) = fblock; kinds(n) = 3
      end if
      do a = 2, n
        do bq = a, 2, -1
          if (fs(bq) < fs(bq - 1)) then
            tf = fs(bq); fs(bq) = fs(bq - 1); fs(bq - 1) = tf
            kk = kinds(bq); kinds(bq) = kinds(bq - 1); kinds(bq - 1) = kk
          end if
        end do
      end do
      do a = 1, n
        select case (kinds(a))
        case (1)
          call row(trap)
        case (2)
          call mergedrow(merge)
        case (3)
          call between(fblock, pt)
          write(11, '(A)') '  BLOCKING ZONE REACHED, PARAMETERS AT THAT TIME WERE:'
          call row(pt)
        end select
      end do
    end subroutine

end program

! A plain Fortran program of TREVA's physics, written only as the yardstick of the batch
! benchmark: it reads the cases of a UDF that need no question, integrates the line plume in
! single precision and writes the same report, the way a straightforward first implementation
! would (formatted READ and WRITE, arrays, no tuning).
! Usage: treva_peer UDF REPORT
program treva_peer
  implicit none
  integer, parameter :: maxl = 30
  character(len=256) :: udfname, repname
  character(len=100) :: line, clines(40)
  character(len=80) :: id
  integer :: flags(8), np, nl, ios, i, nclines
  real :: qt, dia, vang, pdep, uw, hang, space, sasm, step, s, t, rho0
  real :: adep(maxl), asal(maxl), atem(maxl), acur(maxl), aden(maxl)
  logical :: sadef, stdef, dgiven
  real :: f1, f2, f3, f4, f5
  integer :: i1, i2, i3, i4, i5, i6, i7
  real :: q, b, b13, theta  ! of the case being computed: flow and buoyancy flux per length

  call get_command_argument(1, udfname)
  call get_command_argument(2, repname)
  open(10, file=udfname, status='old', action='read')
  open(11, file=repname, status='replace', action='write')
  do
    read(10, '(A)', iostat=ios) line
    if (ios /= 0) exit
    if (len_trim(line) == 0) cycle
    nclines = 1
    clines(1) = line
    id = line(1:80)
    call nextline()
    read(line, '(8I2)') flags
    call nextline()
    read(line, '(F10.0,I10,3F10.0)') qt, np, dia, vang, pdep
    call nextline()
    read(line, '(3F10.0)') uw, hang, space
    step = 0.0
    sasm = 1.41
    if (flags(3) == 1) then
      call nextline()
      read(line, '(F5.0,2I5,3I2,6F5.0,2I5)') f1, i1, i2, i3, i4, i5, f2, sasm, step, f3, f4, f5, &
          i6, i7
    end if
    call nextline()
    read(line, '(I10,2F10.0)') nl, s, t
    do i = 1, nl
      call nextline()
      read(line, '(4F10.0)') adep(i), asal(i), atem(i), acur(i)
    end do
    sadef = flags(3) /= 1
    stdef = .false.
    if (.not. (sasm > 0.0)) then
      sasm = 1.41
      sadef = .true.
    end if
    if (.not. (step > 0.0)) then
      step = 0.1
      stdef = .true.
    end if
    call prepare()
    call runcase()
  end do
  close(11)

contains

  subroutine nextline()
    read(10, '(A)') line
    nclines = nclines + 1
    clines(nclines) = line
  end subroutine

  real function sigmat(ss, tt)
    real, intent(in) :: ss, tt
    real :: s0, a, b, e
    s0 = ((6.8e-6 * ss - 0.000482) * ss + 0.8149) * ss - 0.093
    a = 1e-6 * tt * ((0.01667 * tt - 0.8164) * tt + 18.03)
    b = 0.001 * tt * ((0.0010843 * tt - 0.09818) * tt + 4.7867)
    e = (tt - 3.98) * (tt - 3.98) * (283.0 + tt) / ((67.26 + tt) * 503.57)
    sigmat = (s0 + 0.1324) * (1.0 - b + a * (s0 - 0.1324)) - e
  end function

  subroutine prepare()
    integer :: k, m
    real :: x
    do k = 1, nl - 1
      do m = 1, nl - k
        if (adep(m + 1) < adep(m)) then
          x = adep(m); adep(m) = adep(m + 1); adep(m + 1) = x
          x = asal(m); asal(m) = asal(m + 1); asal(m + 1) = x
          x = atem(m); atem(m) = atem(m + 1); atem(m + 1) = x
          x = acur(m); acur(m) = acur(m + 1); acur(m + 1) = x
        end if
      end do
    end do
    rho0 = s
    if (t /= 0.0) rho0 = 1.0 + 0.001 * sigmat(s, t)
    dgiven = atem(nl) == 0.0
    do k = 1, nl
      if (dgiven) then
        aden(k) = asal(k)
      else
        aden(k) = 1.0 + 0.001 * sigmat(asal(k), atem(k))
      end if
    end do
  end subroutine

  ! One column of the line-plume dilution table: f = a F^(-e) by pieces.
  real function column(c, fr)
    integer, intent(in) :: c
    real, intent(in) :: fr
    real, parameter :: bnd(4, 3) = reshape((/ 0.2, 13.84, 30.0, 100.0, 0.13, 0.3, 0.6, 100.0, &
                                              0.07, 0.13, 100.0, 0.0 /), (/ 4, 3 /))
    real, parameter :: ca(4, 3) = reshape((/ 0.27, 0.3167, 0.2387, 0.17, 0.27, 0.3536, 0.3936, &
                                             0.4125, 0.27, 0.4367, 0.5879, 0.0 /), (/ 4, 3 /))
    real, parameter :: ce(4, 3) = reshape((/ 0.3333, 0.2346, 0.127, 0.02723, 0.3333, 0.202, &
                                             0.1131, 0.0213, 0.3333, 0.1525, 0.0067, 0.0 /), (/ 4, 3 /))
    real, parameter :: above(3) = (/ 0.15, 0.374, 0.57 /)
    integer, parameter :: npieces(3) = (/ 4, 4, 3 /)
    integer :: k
    do k = 1, npieces(c)
      if (bnd(k, c) >= fr) then
        column = ca(k, c) * fr**(-ce(k, c))
        return
      end if
    end do
    column = above(c)
  end function

  real function dilfun(fr, theta)
    real, intent(in) :: fr, theta
    real :: w
    if (theta <= 45.0) then
      w = (45.0 - theta) / 45.0
      if (w == 0.0) then
        dilfun = column(2, fr)
      else if (w == 1.0) then
        dilfun = column(1, fr)
      else
        dilfun = w * column(1, fr) + (1.0 - w) * column(2, fr)
      end if
    else
      w = (90.0 - theta) / 45.0
      if (w == 0.0) then
        dilfun = column(3, fr)
      else
        dilfun = w * column(2, fr) + (1.0 - w) * column(3, fr)
      end if
    end if
  end function

  subroutine runcase()
    real :: rhoport, length, gp, froude, u0, sigma, sigma0, rhoa0, rhop0, z0, sd0
    real :: hl(maxl + 1), dl(maxl + 1), ul(maxl + 1), thick, gradr, gradu, h, x, z, rhoa, rhop, sd
    real :: integral, ga, gpl, r, trapdepth, dil
    integer :: port, nlev, j, k, n
    logical :: trapped
    character(len=100) :: dots

    if (flags(2) /= 0) then
      if (flags(2) == 1) write(11, '(A)') '1'
      write(11, '(A)') ' '
      write(11, '(A)') ' UNIVERSAL DATA FILE : '//trim(udfname)
      write(11, '(A)') ' '
      do k = 1, nclines
        write(11, '(A)') ' '//trim(clines(k))
      end do
    end if
    write(11, '(A)') '1'
    write(11, '(A)') ' TREVA VERSION 2.0 AUGUST 1985     A LINE SOURCE OF BUOYANCY FLUX ONLY'
    dots = repeat('.', 15)
    write(11, '(A)') '  '//dots(1:15)//'  '//dots(1:15)//'  '//dots(1:15)//'  '//dots(1:15)//'  '
    write(11, '(A)') ' UNIVERSAL DATA FILE: '//trim(udfname)
    write(11, '(A)') '  CASE I.D. '//trim(id)

    ! The line plume.
    port = 1
    do while (port <= nl)
      if (adep(port) >= pdep) exit
      port = port + 1
    end do
    rhoport = aden(port - 1) + (aden(port) - aden(port - 1)) * (pdep - adep(port - 1)) / &
              (adep(port) - adep(port - 1))
    length = (real(np) - 1.0) * space
    q = qt / length
    gp = 9.81 * (rhoport - rho0) / rho0
    b = gp * q
    nlev = 1
    hl(1) = 0.0
    dl(1) = rhoport
    ul(1) = acur(port)
    do k = port - 1, 1, -1
      nlev = nlev + 1
      hl(nlev) = pdep - adep(k)
      dl(nlev) = aden(k)
      ul(nlev) = acur(k)
    end do
    u0 = ul(1)
    froude = u0 * u0 * u0 / b
    b13 = b**(1.0 / 3.0)
    theta = hang
    if (hang > 90.0) theta = 180.0 - hang
    rhoa0 = rhoport
    rhop0 = rho0
    sigma0 = rate(u0)
    z0 = 0.0
    sd0 = 0.0
    integral = 0.0
    trapped = .false.
    layers: do j = 1, nlev - 1
      thick = hl(j + 1) - hl(j)
      if (.not. (thick > 0.0)) cycle
      gradr = (dl(j + 1) - dl(j)) / thick
      gradu = (ul(j + 1) - ul(j)) / thick
      x = thick / step
      if (.not. (x <= 500.0)) x = 500.0
      if (.not. (x >= 1.0)) x = 1.0
      n = int(x)
      h = thick / real(n)
      do k = 1, n
        z = z0 + h
        rhoa = dl(j) + gradr * (z - hl(j))
        sigma = rate(ul(j) + gradu * (z - hl(j)))
        integral = integral + (sigma0 * rhoa0 + sigma * rhoa) * h / 2.0
        sd = sd0 + (sigma0 + sigma) * h / 2.0
        rhop = ((integral / sd) * (sd - 1.0) + rho0) / sd
        if (rhop >= rhoa) then
          ga = (rhoa - rhoa0) / h
          gpl = (rhop - rhop0) / h
          r = ((rhop0 - rhoa0) / (ga - gpl)) / h
          trapdepth = pdep - (z0 + r * h)
          dil = (1.0 - r) * sd0 + r * sd
          trapped = .true.
          exit layers
        end if
        sigma0 = sigma
        rhoa0 = rhoa
        z0 = z
        sd0 = sd
        rhop0 = rhop
      end do
    end do layers
    if (.not. trapped) dil = sd0

    ! The summary of inputs and the result.
    write(11, '(A)') ' '
    if (sadef) then
      write(11, '(A,F9.2,A)') '  TOVANEK FACTOR SA/SM                =', sasm, '    (DEFAULT)'
    else
      write(11, '(A,F9.2)') '  TOVANEK FACTOR SA/SM                =', sasm
    end if
    if (stdef) then
      write(11, '(A,F9.2,A)') '  INTEGRATION STEP SIZE               =', step, '    (DEFAULT)'
    else
      write(11, '(A,F9.2)') '  INTEGRATION STEP SIZE               =', step
    end if
    write(11, '(A)') ' '
    if (t /= 0.0) then
      write(11, '(A,F9.2,A)') '  INITIAL TEMPERATURE OF THE PLUME    =', t, '    DEGREES CENTIGRADE'
      write(11, '(A,F11.4,A)') '  INITIAL SALINITY OF THE PLUME       =', s, '  PPT'
    end if
    write(11, '(A,F12.5,A)') '  INITIAL DENSITY OF THE PLUME        =', rho0, ' G/CM3'
    write(11, '(A,F9.2)') '  TOVANEK FROUDE NUMBER               =', froude
    if (dgiven) then
      write(11, '(A)') ' '
      write(11, '(A)') '   DEPTH   DENSITY     U'
      write(11, '(A)') '    (M)     (G/CM3)  (M/S)'
      do k = 1, nl
        write(11, '(1X,F7.2,F10.5,F8.3)') adep(k), asal(k), acur(k)
      end do
    else
      write(11, '(A)') ' '
      write(11, '(A)') '   DEPTH    SALIN     TEMP    DENSITY      U'
      write(11, '(A)') '    (M)     (PPT)     (C)      (G/CM3)   (M/S)'
      write(11, '(A)') ' '
      do k = 1, nl
        write(11, '(1X,F7.2,2F9.2,F11.5,F9.3)') adep(k), asal(k), atem(k), aden(k), acur(k)
      end do
    end if
    write(11, '(A)') ' '
    write(11, '(A,F11.4,A)') '  TOTAL EFFLUENT FLOW                 =', qt, '  CMS'
    write(11, '(A,I6)') '  NUMBER OF PORTS                     =', np
    write(11, '(A,F10.3,A)') '  PORT SPACING                        =', space, '   M'
    write(11, '(A,F8.1,A)') '  HORIZONTAL ANGLE                    =', hang, '     DEGREES'
    write(11, '(A,F9.2,A)') '  PORT DEPTH                          =', pdep, '    M'
    write(11, '(A)') ' '
    if (trapped) then
      write(11, '(A,F7.2,A,F7.2)') ' TRAPPING LEVEL =', trapdepth, ' M BELOW WATER SURFACE, DILUTION =', dil
    else
      write(11, '(A,F7.2)') ' PLUME SURFACES, DILUTION =', dil
    end if

  end subroutine

    ! Dilution gained per metre of rise at the current u.
    real function rate(u)
      real, intent(in) :: u
      if (u > 0.0) then
        rate = sasm * u * dilfun(u * u * u / b, theta) / q
      else
        rate = 0.27 * sasm * b13 / q
      end if
    end function

end program
